/*
 * Holds the registered cameras and offers the filter switches as reflected methods without
 * arguments. Each numbered method passes its own constant to EnableOnly, which clears the effects
 * on the live cameras and then enables the one kind. The camera map is the only state: which
 * filter is on is not recorded here, so a camera added after a switch starts unfiltered and stays
 * so until the next switch.
 */
#pragma once
// `FilterManager`: the scene's one filter switch, on the object tagged "FilterManager". Every
// registered camera gets one effect of each filter kind, all disabled; a filter button then calls
// `EnableFilterN`, which switches every effect off and kind N - 1 on, on every registered camera at
// once. Cameras destroyed since they registered are skipped.

#include <map>

#include "core/enums.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"

namespace Zorbel::SelfieMode {

// The cameras are not owned: registering adds filter components to their objects, and the manager
// keeps just a reference to each. Registering and unregistering are left to other code, as this
// class overrides no start or destroy step.
class FilterManager : public engine::Component {
  public:
    // RegisterWithFilterManager looks the manager's object up by this tag, so the object in the
    // scene must carry exactly this text, or cameras will not register themselves.
    static constexpr const char* kTag = "FilterManager";

    // Gives the camera's object all filters, disabled, and registers it; nothing when the camera is
    // registered already.
    void AddCamera(engine::Camera* camera);
    // Removes the filters from a registered camera's object and unregisters it.
    void RemoveCamera(engine::Camera* camera);
    // Leaves every registered camera unfiltered.
    void DisableAllFilters();

    // The names count from one and the values from zero: EnableFilterOne passes 0, EnableFilterTen
    // passes 9 and EnableFilterThirty passes 29. The number is cast straight to SelfieModeFilters,
    // so reordering that enum changes which effect each of these methods switches on.
    void EnableFilterOne() { EnableOnly(0); }
    void EnableFilterTwo() { EnableOnly(1); }
    void EnableFilterThree() { EnableOnly(2); }
    void EnableFilterFour() { EnableOnly(3); }
    void EnableFilterFive() { EnableOnly(4); }
    void EnableFilterSix() { EnableOnly(5); }
    void EnableFilterSeven() { EnableOnly(6); }
    void EnableFilterEight() { EnableOnly(7); }
    void EnableFilterNine() { EnableOnly(8); }
    void EnableFilterTen() { EnableOnly(9); }
    void EnableFilterEleven() { EnableOnly(10); }
    void EnableFilterTwelve() { EnableOnly(11); }
    void EnableFilterThirteen() { EnableOnly(12); }
    void EnableFilterFourteen() { EnableOnly(13); }
    void EnableFilterFifteen() { EnableOnly(14); }
    void EnableFilterSixteen() { EnableOnly(15); }
    void EnableFilterSeventeen() { EnableOnly(16); }
    void EnableFilterEighteen() { EnableOnly(17); }
    void EnableFilterNineteen() { EnableOnly(18); }
    void EnableFilterTwenty() { EnableOnly(19); }
    void EnableFilterTwentyOne() { EnableOnly(20); }
    void EnableFilterTwentyTwo() { EnableOnly(21); }
    void EnableFilterTwentyThree() { EnableOnly(22); }
    void EnableFilterTwentyFour() { EnableOnly(23); }
    void EnableFilterTwentyFive() { EnableOnly(24); }
    void EnableFilterTwentySix() { EnableOnly(25); }
    void EnableFilterTwentySeven() { EnableOnly(26); }
    void EnableFilterTwentyEight() { EnableOnly(27); }
    void EnableFilterTwentyNine() { EnableOnly(28); }
    void EnableFilterThirty() { EnableOnly(29); }

    // Tests for the ID alone and does not look at the stored reference. An entry leaves the map
    // only through RemoveCamera.
    bool IsRegistered(const engine::Camera& camera) const {
        return m_instanceIdToCamera.contains(camera.GetInstanceID());
    }

    // The names given here are how the methods are known to reflection, so a numbered method added
    // above also needs a line here. AddCamera, RemoveCamera and IsRegistered are not listed and
    // can be reached from C++ only.
    static void Reflect(engine::TypeBuilder<FilterManager>& t) {
        t.Method("DisableAllFilters", &FilterManager::DisableAllFilters)
            .Method("EnableFilterOne", &FilterManager::EnableFilterOne)
            .Method("EnableFilterTwo", &FilterManager::EnableFilterTwo)
            .Method("EnableFilterThree", &FilterManager::EnableFilterThree)
            .Method("EnableFilterFour", &FilterManager::EnableFilterFour)
            .Method("EnableFilterFive", &FilterManager::EnableFilterFive)
            .Method("EnableFilterSix", &FilterManager::EnableFilterSix)
            .Method("EnableFilterSeven", &FilterManager::EnableFilterSeven)
            .Method("EnableFilterEight", &FilterManager::EnableFilterEight)
            .Method("EnableFilterNine", &FilterManager::EnableFilterNine)
            .Method("EnableFilterTen", &FilterManager::EnableFilterTen)
            .Method("EnableFilterEleven", &FilterManager::EnableFilterEleven)
            .Method("EnableFilterTwelve", &FilterManager::EnableFilterTwelve)
            .Method("EnableFilterThirteen", &FilterManager::EnableFilterThirteen)
            .Method("EnableFilterFourteen", &FilterManager::EnableFilterFourteen)
            .Method("EnableFilterFifteen", &FilterManager::EnableFilterFifteen)
            .Method("EnableFilterSixteen", &FilterManager::EnableFilterSixteen)
            .Method("EnableFilterSeventeen", &FilterManager::EnableFilterSeventeen)
            .Method("EnableFilterEighteen", &FilterManager::EnableFilterEighteen)
            .Method("EnableFilterNineteen", &FilterManager::EnableFilterNineteen)
            .Method("EnableFilterTwenty", &FilterManager::EnableFilterTwenty)
            .Method("EnableFilterTwentyOne", &FilterManager::EnableFilterTwentyOne)
            .Method("EnableFilterTwentyTwo", &FilterManager::EnableFilterTwentyTwo)
            .Method("EnableFilterTwentyThree", &FilterManager::EnableFilterTwentyThree)
            .Method("EnableFilterTwentyFour", &FilterManager::EnableFilterTwentyFour)
            .Method("EnableFilterTwentyFive", &FilterManager::EnableFilterTwentyFive)
            .Method("EnableFilterTwentySix", &FilterManager::EnableFilterTwentySix)
            .Method("EnableFilterTwentySeven", &FilterManager::EnableFilterTwentySeven)
            .Method("EnableFilterTwentyEight", &FilterManager::EnableFilterTwentyEight)
            .Method("EnableFilterTwentyNine", &FilterManager::EnableFilterTwentyNine)
            .Method("EnableFilterThirty", &FilterManager::EnableFilterThirty);
    }

  private:
    // Switches the whole set to one kind: everything off, then the kind with this enum value on.
    // Calling it again with the same value ends in the same state; it does not toggle the filter
    // off.
    void EnableOnly(int filterValue);

    // Keyed by the camera's instance ID, which makes the duplicate check a plain look-up. A camera
    // destroyed without RemoveCamera leaves its entry behind with a reference that gives null,
    // which is why the loops test each one before use.
    std::map<int, engine::Ref<engine::Camera>> m_instanceIdToCamera;
};

}  // namespace Zorbel::SelfieMode
