/*
 * Keeps one lazily built hub in a function-local static, through which the accessors reach the bus
 * and the current save record.
 */
#include "core/globals.h"

struct Globals::Hub {
    // Built in this order: the bus, then the default record.
    Zorbel::Events::EventDispatcher eventDispatcher;
    std::shared_ptr<Zorbel::Save::SaveData> saveData = Zorbel::Save::SaveDataBuilder().Finish();
};

namespace {
std::unique_ptr<Globals::Hub>& HubSlot() {
    static std::unique_ptr<Globals::Hub> hub;
    return hub;
}
}  // namespace

Globals::Hub& Globals::Instance() {
    auto& slot = HubSlot();
    if (!slot) slot = std::make_unique<Hub>();
    return *slot;
}

Zorbel::Events::EventDispatcher& Globals::EventDispatcher() {
    return Instance().eventDispatcher;
}
Zorbel::Save::SaveData& Globals::SaveData() {
    return *Instance().saveData;
}
// The reference is to the hub's own pointer, so copy it to keep a record past SetSaveData.
const std::shared_ptr<Zorbel::Save::SaveData>& Globals::SaveDataPtr() {
    return Instance().saveData;
}

void Globals::SetSaveData(std::shared_ptr<Zorbel::Save::SaveData> data) {
    // A null becomes a default record, since SaveData dereferences the pointer.
    if (!data) data = Zorbel::Save::SaveDataBuilder().Finish();
    Instance().saveData = std::move(data);
}

void Globals::ResetForTests() {
    HubSlot().reset();
}
