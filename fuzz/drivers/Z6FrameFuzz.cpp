#include "drivers/instrumentz6/Protocol.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

// The bytes arrive on a pipe whose writing end is closed, so every read ends with the line closed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 60000) // within one pipe buffer, so the write never blocks
        return 0;
    int fds[2];
    if (pipe(fds) != 0)
        return 0;
    const bool written = size == 0 || write(fds[1], data, size) == static_cast<ssize_t>(size);
    close(fds[1]);
    if (written)
    {
        instrumentz6::CFrameReader reader(fds[0], [] { return false; });
        instrumentz6::SFrame frame;
        for (int frames = 0; frames <= static_cast<int>(size); ++frames)
        {
            const instrumentz6::ReadResult why = reader.Read(frame, 1000);
            if (why == instrumentz6::ReadResult::Frame && frame.payload.size() > instrumentz6::kMaxPayload)
                std::abort();
            if (why == instrumentz6::ReadResult::Closed || why == instrumentz6::ReadResult::Timeout)
                break;
        }
    }
    close(fds[0]);
    return 0;
}
