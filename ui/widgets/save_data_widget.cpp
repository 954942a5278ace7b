/*
 * Ties a widget's rule to one save record from Start to destruction, through a weak reference that
 * does not keep a replaced record alive.
 */
#include "ui/widgets/save_data_widget.h"

#include "core/globals.h"

namespace Zorbel::UI {

void SaveDataWidget::Start() {
    const std::shared_ptr<Save::SaveData>& record = Globals::SaveDataPtr();
    if (!record) return;
    record->OnSaveDataModified().AddListener(this, &SaveDataWidget::HandleSaveDataModified);
    m_subscribedRecord = record;
    OnSaveDataModified(*record);
}

void SaveDataWidget::OnDestroy() {
    // A record that is already gone locks to null and needs no unsubscribing.
    if (std::shared_ptr<Save::SaveData> record = m_subscribedRecord.lock())
        record->OnSaveDataModified().RemoveListener(this, &SaveDataWidget::HandleSaveDataModified);
    m_subscribedRecord.reset();
}

}  // namespace Zorbel::UI
