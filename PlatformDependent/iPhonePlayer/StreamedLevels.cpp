#include "PlatformDependent/iPhonePlayer/StreamedLevels.h"

#include <algorithm>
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

struct StreamedLevelRequest
{
    iPhoneWWW* request;
    // The end (and its error, if any) has been told.
    bool ended;
};
std::vector<StreamedLevelRequest> s_Requests;

// The request is done once its stream is ready or anything failed. A pack
// that downloads whole and then turns out broken fails in its stream's
// worker, after the transfer itself ended well: the error is only known
// from the stream, some frames after the transfer's end. A download whose
// first bytes never made a pack header is done without a stream.
void ReportEnd(iPhoneWWW& request)
{
    std::string error = request.GetError();
    if (error.empty() && !request.GetWebStream())
        error = "Invalid Orvex Web File (Can't parse header).";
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
        s_Requests.push_back({request, false});
    }
}

void UpdateStreamedLevels()
{
    for (StreamedLevelRequest& streamed : s_Requests)
    {
        if (streamed.ended || !streamed.request->IsDone())
            continue;
        streamed.ended = true;
        ReportEnd(*streamed.request);
    }
}

bool GetStreamedLevelsProgress(float& progress)
{
    bool arriving = false;
    progress = 0.0f;
    for (const StreamedLevelRequest& streamed : s_Requests)
    {
        // Done: ready, failed, or a download that brought no pack.
        if (streamed.request->IsDone())
            continue;
        arriving = true;
        progress = std::max(progress, streamed.request->GetProgress());
    }
    return arriving;
}

void StopStreamedLevels()
{
    PersistentManager* manager = GetPersistentManagerPtr();
    for (const StreamedLevelRequest& streamed : s_Requests)
    {
        iPhoneWWW* request = streamed.request;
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
    s_URLs.clear();
}

