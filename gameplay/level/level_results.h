#pragma once
// What a level run writes into the save record: the stars earned in the run (`IntermediateLevelRating`,
// in the level) and, in the results scene, the level's completion, the next level's unlock and a
// chapter's endless level once every other level of the chapter has three stars.

#include "core/enums.h"
#include "core/levels/level_data.h"
#include "engine/content/asset_ref.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

namespace Zorbel::Levels {

class IntermediateLevelRating : public engine::Component {
  public:
    LevelRating Rating() const { return m_rating; }
    // One star more (three at most), saved for the current level unless it already has as many.
    void IncrementRating();

    static void Reflect(engine::TypeBuilder<IntermediateLevelRating>& t) {
        t.Method("IncrementRating", &IntermediateLevelRating::IncrementRating);
    }

  private:
    LevelRating m_rating = LevelRating::ZERO_STARS;
};

}  // namespace Zorbel::Levels

namespace Zorbel::Gameplay {

class MarkLevelCompleteOnSuccess : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<MarkLevelCompleteOnSuccess>&) {}

  protected:
    void Start() override;
};

// An ENDLESS next level is never unlocked this way.
class UnlockNextLevelOnSuccess : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<UnlockNextLevelOnSuccess>&) {}

  protected:
    void Start() override;
};

// Runs whatever the outcome.
class UnlockEndlessLevelOnGoalsComplete : public engine::Component {
  public:
    // Reference to the LevelCollection containing all levels
    engine::AssetRef<Levels::LevelCollection> m_allLevels;

    static void Reflect(engine::TypeBuilder<UnlockEndlessLevelOnGoalsComplete>& t) {
        t.Field("m_allLevels", &UnlockEndlessLevelOnGoalsComplete::m_allLevels);
    }

  protected:
    void Start() override;
};

}  // namespace Zorbel::Gameplay
