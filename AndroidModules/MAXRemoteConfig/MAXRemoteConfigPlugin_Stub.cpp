#include "AndroidModules/MAXRemoteConfig/MAXRemoteConfigPlugin_Stub.h"

#include "Engine/Core/Runtime.h"

namespace Torvask {

MAXRemoteConfigPlugin_Stub::MAXRemoteConfigPlugin_Stub(std::chrono::milliseconds delay) : _delay(delay) {}

MAXRemoteConfigPlugin_Stub::~MAXRemoteConfigPlugin_Stub() {
    {
        std::lock_guard lock(_lock);
        _stopping = true;
    }
    _stop.notify_all();
    for (auto& wait : _waits) wait.join();
}

void MAXRemoteConfigPlugin_Stub::LoadVariables() {
    engine::Runtime* context = &engine::Runtime::Current();
    std::lock_guard lock(_lock);
    _waits.emplace_back([this, context] {
        {
            std::unique_lock wait(_lock);
            if (_stop.wait_for(wait, _delay, [this] { return _stopping; })) return;
        }
        context->PostToGameThread([event = std::weak_ptr<UpdateEvent>(_onVariableUpdate)] {
            auto raise = event.lock();
            if (raise && raise->HasHandlers()) raise->Invoke({});
        });
    });
}

} // namespace Torvask
