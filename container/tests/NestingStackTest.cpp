#include <gtest/gtest.h>
#include <pthread.h>

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "container/DIFFChunks.h"
#include "container/tests/ChunkBytes.h"

namespace diffchunks {
namespace {

// What a new thread, and the main thread of a Windows program, gets unless it asks for more.
constexpr std::size_t DefaultThreadStack = std::size_t{1} << 20;

// Runs work on a new thread with a stack of stackSize bytes and passes on what it throws.
void RunOnThread(std::size_t stackSize, const std::function<void()>& work)
{
    struct Job {
        const std::function<void()>& Work;
        std::exception_ptr Error;
    } job{work, nullptr};
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        throw std::runtime_error("pthread_attr_init failed");
    pthread_t thread;
    const bool started = pthread_attr_setstacksize(&attributes, stackSize) == 0
        && pthread_create(
               &thread, &attributes,
               [](void* argument) -> void* {
                   auto& running = *static_cast<Job*>(argument);
                   try {
                       running.Work();
                   } catch (...) {
                       running.Error = std::current_exception();
                   }
                   return nullptr;
               },
               &job)
            == 0;
    pthread_attr_destroy(&attributes);
    if (!started)
        throw std::runtime_error("cannot start a thread with the stack asked for");
    pthread_join(thread, nullptr);
    if (job.Error)
        std::rethrow_exception(job.Error);
}

TEST(NestingStackTest, TheDeepestNestingLoadsAndSavesOnAThreadsDefaultStack)
{
    const std::string bytes = testing::NestedChunks(MaxNestingDepth, "end");
    std::string saved;
    RunOnThread(DefaultThreadStack, [&] { saved = TDIFFChunk::CreateFromString(bytes)->SaveToString(); });
    EXPECT_EQ(saved, bytes);
}

}  // namespace
}  // namespace diffchunks
