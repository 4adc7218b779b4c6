#pragma once

// Script handles of asynchronous operations hold their operation until the
// runtime finalises them, which a process that ends does not wait for. After
// the script runtime has stopped, the player lets go of what they still hold.
void ReleaseOperationsOfScriptHandles();
