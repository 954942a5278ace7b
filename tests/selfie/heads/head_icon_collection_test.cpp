/*
 * Checks how a head is looked up in an icon collection, both in one made in code and in one loaded
 * from asset data with fewer slots than there are heads. The return value tells whether the head
 * has a slot, while the icon tells whether that slot is filled, so callers need to look at both.
 */
#include "selfie/heads/head_icon_collection.h"

#include <gtest/gtest.h>

#include "tests/selfie/selfie_fixture.h"

namespace {

using Zorbel::SelfieMode::HeadIconCollection;
using Zorbel::SelfieMode::SelfieModeHeads;

class HeadIconCollectionTest : public selfie_testing::SelfieTest {};

TEST_F(HeadIconCollectionTest, MadeWithOneEmptySlotPerHead) {
    HeadIconCollection icons;
    EXPECT_EQ(icons.m_headIcons.size(), 20u);
    engine::Sprite* icon = nullptr;
    // CLASSIC_ZIPRA has value 19, the last of the 20 slots. The lookup succeeds although the slot
    // holds no sprite.
    EXPECT_TRUE(icons.TryGetIcon(SelfieModeHeads::CLASSIC_ZIPRA, icon));
    EXPECT_EQ(icon, nullptr);
}

TEST_F(HeadIconCollectionTest, ALoadedShortArrayPairsHeadsInOrderWithEmptySlotsIncluded) {
    Files().AddFile("assets/Icons/Crystak.asset.json",
                    R"({"type": "engine.Sprite", "guid": "c", "fields": {}})");
    Files().AddFile("assets/Icons/Brainlet.asset.json",
                    R"({"type": "engine.Sprite", "guid": "b", "fields": {}})");
    Files().AddFile(
        "assets/Icons/Heads.asset.json",
        R"({"type": "Zorbel.SelfieMode.HeadIconCollection", "guid": "h", "fields": {"m_headIcons": [
                        null, {"asset": "Icons/Crystak"}, null, {"asset": "Icons/Brainlet"}]}})");
    // The four entries cover head values 0 to 3, and loading does not pad the array to 20.
    auto* icons = Files().LoadAsset<HeadIconCollection>("Icons/Heads");
    ASSERT_NE(icons, nullptr);
    // The cases compare pointers, which relies on a repeated load giving the same sprite object
    // that the collection refers to.
    auto* crystak = Files().LoadAsset<engine::Sprite>("Icons/Crystak");
    auto* brainlet = Files().LoadAsset<engine::Sprite>("Icons/Brainlet");

    struct Case {
        SelfieModeHeads head;
        bool found;
        engine::Sprite* icon;
    };
    const Case cases[] = {
        {SelfieModeHeads::BOULDRON, true, nullptr},  // an empty slot is still a slot
        {SelfieModeHeads::CRYSTAK, true, crystak},
        {SelfieModeHeads::QUADFIST, true, nullptr},
        {SelfieModeHeads::BRAINLET, true, brainlet},
        {SelfieModeHeads::PYRANT, false, nullptr},  // past the end of the array
        {SelfieModeHeads::CLASSIC_ZIPRA, false, nullptr},
    };
    for (const Case& c : cases) {
        engine::Sprite* icon = crystak;  // the slot is overwritten either way
        EXPECT_EQ(icons->TryGetIcon(c.head, icon), c.found) << static_cast<int>(c.head);
        EXPECT_EQ(icon, c.icon) << static_cast<int>(c.head);
    }
}

}  // namespace
