#pragma once
// `AlienFormInfo`: marks a form object with its form.

#include "core/enums.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

namespace Zorbel::Gameplay {

class AlienFormInfo : public engine::Component {
  public:
    AlienFormType m_type = AlienFormType::JARN;
    AlienFormType Type() const { return m_type; }

    static void Reflect(engine::TypeBuilder<AlienFormInfo>& t) { t.Field("m_type", &AlienFormInfo::m_type); }
};

}  // namespace Zorbel::Gameplay
