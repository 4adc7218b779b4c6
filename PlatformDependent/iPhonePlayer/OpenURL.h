#pragma once
// The platform's open-URL service: the system decides which application
// shows the URL. Each call is written to the log as "OpenURL: <url>", without
// any credentials the address carries.

void OpenPlatformURL(const char* url);
