// framework/device/ZuApplicationStateRegister.cpp - visibility turned into background events
#include "framework/device/ZuApplicationStateRegister.h"

#include "framework/device/ZuActivity.h"

// A new subscription per call.
void ZuApplicationStateRegister::Initialize() {
    ZuActivity::OnChangeVisibleState() += runtime::Action<bool>(&ZuApplicationStateRegister::ApplicationChangedState);
}

// Visible means not in the background.
void ZuApplicationStateRegister::ApplicationChangedState(bool result) {
    if (OnApplicationEnteredBackground) OnApplicationEnteredBackground(!result);
}
