/*
 * Checks how a filter is turned into its icon. The filter's place in the enum picks the slot in
 * the icon array, and the lookup's result says whether that slot exists, not whether it holds a
 * sprite. One test takes a collection as constructed, the other one loaded from asset files.
 */
#include "selfie/filters/filter_icon_collection.h"

#include <gtest/gtest.h>

#include "tests/selfie/selfie_fixture.h"

namespace {

using Zorbel::SelfieMode::FilterIconCollection;
using Zorbel::SelfieMode::SelfieModeFilters;

class FilterIconCollectionTest : public selfie_testing::SelfieTest {};

TEST_F(FilterIconCollectionTest, MadeWithOneEmptySlotPerFilter) {
    FilterIconCollection icons;
    EXPECT_EQ(icons.m_filterIcons.size(), 30u);
    engine::Sprite* icon = nullptr;
    EXPECT_TRUE(icons.TryGetIcon(SelfieModeFilters::FILTER_THIRTY, icon));
    EXPECT_EQ(icon, nullptr);
}

TEST_F(FilterIconCollectionTest, ALoadedShortArrayPairsFiltersInOrderWithEmptySlotsIncluded) {
    Files().AddFile("assets/Icons/Rain.asset.json",
                    R"({"type": "engine.Sprite", "guid": "r", "fields": {}})");
    Files().AddFile("assets/Icons/Ascii.asset.json",
                    R"({"type": "engine.Sprite", "guid": "a", "fields": {}})");
    // The loaded array replaces the thirty slots of a fresh collection, leaving three. The null
    // entry keeps its place, so Rain stays third instead of moving up to second.
    Files().AddFile(
        "assets/Icons/Filters.asset.json",
        R"({"type": "Zorbel.SelfieMode.FilterIconCollection", "guid": "f", "fields": {"m_filterIcons": [
                        {"asset": "Icons/Ascii"}, null, {"asset": "Icons/Rain"}]}})");
    auto* icons = Files().LoadAsset<FilterIconCollection>("Icons/Filters");
    ASSERT_NE(icons, nullptr);
    // Icons are compared by address, so loading a path again has to give the same object that the
    // collection refers to.
    auto* ascii = Files().LoadAsset<engine::Sprite>("Icons/Ascii");
    auto* rain = Files().LoadAsset<engine::Sprite>("Icons/Rain");

    struct Case {
        SelfieModeFilters filter;
        bool found;
        engine::Sprite* icon;
    };
    const Case cases[] = {
        {SelfieModeFilters::FILTER_ONE, true, ascii},
        {SelfieModeFilters::FILTER_TWO, true, nullptr},  // an empty slot is still a slot
        {SelfieModeFilters::FILTER_THREE, true, rain},
        {SelfieModeFilters::FILTER_FOUR, false, nullptr},  // past the end of the array
        {SelfieModeFilters::FILTER_THIRTY, false, nullptr},
    };
    for (const Case& c : cases) {
        engine::Sprite* icon = rain;  // the slot is overwritten either way
        EXPECT_EQ(icons->TryGetIcon(c.filter, icon), c.found) << static_cast<int>(c.filter);
        EXPECT_EQ(icon, c.icon) << static_cast<int>(c.filter);
    }
}

}  // namespace
