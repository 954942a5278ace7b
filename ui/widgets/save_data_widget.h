#pragma once
// `SaveDataWidget`: the base of widgets that follow the save record. It subscribes to the record
// that is current when it starts, applies its rule once then and again on every change of that
// record, and unsubscribes from that same record when destroyed (a load may have replaced the
// current one in between).

#include <memory>

#include "core/save/save_data.h"
#include "engine/scene/component.h"

namespace Zorbel::UI {

class SaveDataWidget : public engine::Component {
  protected:
    void Start() override;
    void OnDestroy() override;

    // The rule, for the (changed) record.
    virtual void OnSaveDataModified(Save::SaveData& data) = 0;

  private:
    void HandleSaveDataModified(Save::SaveData& data) { OnSaveDataModified(data); }

    std::weak_ptr<Save::SaveData> m_subscribedRecord;
};

}  // namespace Zorbel::UI
