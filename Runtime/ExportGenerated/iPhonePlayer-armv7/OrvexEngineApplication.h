#pragma once

// Script handles of asynchronous operations hold their operation until the
// runtime finalises them, which a process that ends does not wait for. After
// the script runtime has stopped, the player lets go of what they still hold.
void ReleaseOperationsOfScriptHandles();

// The platform Application.platform reports: the iPhone player (8). Tests
// pose as another platform to see what scripts do off the phone.
constexpr int kReportedPlatformIPhonePlayer = 8;
void SetReportedPlatform(int platform);
