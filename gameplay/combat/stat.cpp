#include "gameplay/combat/stat.h"

namespace Zorbel::Gameplay {

void Stat::SetValue(float value) {
    const float old = m_floatValue;
    // Written out rather than with std::clamp, which is undefined for crossed bounds.
    if (value < m_floatMinValue)
        value = m_floatMinValue;
    else if (value > m_floatMaxValue)
        value = m_floatMaxValue;
    m_floatValue = value;
    m_onValueChanged.Invoke(value, old);
}

void Stat::SetMin(float value) {
    const float old = m_floatMinValue;
    m_floatMinValue = value;
    m_onMinValueChanged.Invoke(value, old);
}

void Stat::SetMax(float value) {
    const float old = m_floatMaxValue;
    m_floatMaxValue = value;
    m_onMaxValueChanged.Invoke(value, old);
}

}  // namespace Zorbel::Gameplay
