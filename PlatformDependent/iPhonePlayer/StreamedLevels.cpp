#include "PlatformDependent/iPhonePlayer/StreamedLevels.h"

#include <cstring>
#include <string>
#include <vector>

#include "PlatformDependent/CommonWebPlugin/OrvexWebStream.h"
#include "PlatformDependent/iPhonePlayer/iPhoneWWW.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/Word.h"

namespace
{
std::vector<std::string> s_URLs;
std::vector<iPhoneWWW*> s_Requests;

void ReportEnd(iPhoneWWW& request, void*)
{
    const std::string error = request.GetError();
    if (!error.empty())
        ErrorString(FormatString("The streamed level file '%s' could not be loaded: %s", request.GetURL().c_str(),
                                 error.c_str()));
}
} // namespace

bool ParseStreamLevelOption(int argc, char** argv, int& i, bool& valid)
{
    if (std::strcmp(argv[i], "--stream-level") != 0)
        return false;
    valid = i + 1 < argc && argv[i + 1][0] != '\0';
    if (valid)
        s_URLs.push_back(argv[++i]);
    return true;
}

void StartStreamedLevels()
{
    for (const std::string& url : s_URLs)
    {
        auto* request = new iPhoneWWW(url.c_str(), nullptr, 0, iPhoneWWW::Headers());
        request->SetRegisterWebStreamFiles(true);
        request->SetEndCallback(&ReportEnd, nullptr);
        s_Requests.push_back(request);
    }
}

void StopStreamedLevels()
{
    PersistentManager* manager = GetPersistentManagerPtr();
    for (iPhoneWWW* request : s_Requests)
    {
        const OrvexWebStream* stream = request->GetWebStream();
        const FileStream* files = stream ? stream->GetFileStream() : nullptr;
        if (manager && files && stream->GetSegmentsAvailable() > 0)
        {
            for (const StreamFileEntry& entry : files->GetFiles())
            {
                if (manager->IsMemoryLoaded(entry.name))
                    manager->UnloadStream(entry.name);
            }
        }
        request->Release();
    }
    s_Requests.clear();
}
