#pragma once
// A network view observing a rigidbody sends the body's position, rotation,
// velocity and angular velocity; a receiver applies them in that order once
// the whole state was read. Registered with the networking's state packers
// when the rigidbody's class is initialised.

void RegisterRigidbodyNetworkState();
