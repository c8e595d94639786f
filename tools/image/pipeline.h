// Blocks read in order, worked on in parallel, written in order, by N workers that each take
// a batch through all three stages: no thread of its own reads or writes, so N workers keep
// N cores busy without waiting for a reader or a writer to be scheduled. The batches in
// flight are a fixed pool, so memory is bounded by the pool, not by the image nor by the
// number of workers.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "image/stage_times.h"

namespace vz::image {

template <class Batch, class WorkerState>
class Pipeline {
  public:
    // Fills the batch with the next input; false when there is none left. Called one batch
    // at a time, in order.
    using Produce = std::function<bool(Batch&)>;
    // Called on many batches at once.
    using Work = std::function<void(Batch&, WorkerState&)>;
    // Receives the batches one at a time, in the order they were produced.
    using Consume = std::function<void(Batch&)>;
    using MakeState = std::function<std::unique_ptr<WorkerState>()>;

    // Runs `workers` workers, the calling thread one of them, until all input is consumed,
    // with at most `batches` batches in flight: workers beyond them wait their turn, so the
    // memory taken stays that of the batches. The first error of any stage stops every stage
    // and is rethrown here. `times`, when given, gets where the workers' time went.
    static void run(unsigned workers, std::size_t batches, MakeState makeState, Produce produce,
                    Work work, Consume consume, StageTimes* times = nullptr) {
        Pipeline pipeline(std::max(workers, 1u), std::max<std::size_t>(batches, 1), times);
        pipeline.execute(makeState, produce, work, consume);
    }

  private:
    Pipeline(unsigned workers, std::size_t batches, StageTimes* times)
        : workers_(workers), times_(times) {
        for (std::size_t i = 0; i < batches; ++i) {
            pool_.push_back(std::make_unique<Batch>());
            free_.push_back(pool_.back().get());
        }
    }

    void fail(std::exception_ptr error = std::current_exception()) {
        std::lock_guard lock(mutex_);
        if (!error_)
            error_ = error;
        stopped_ = true;
        freed_.notify_all();
    }

    void execute(const MakeState& makeState, const Produce& produce, const Work& work,
                 const Consume& consume) {
        auto worker = [&] {
            try {
                std::unique_ptr<WorkerState> state = makeState();
                workLoop(*state, produce, work, consume);
            } catch (...) {
                fail();
            }
        };
        // A thread that cannot be started stops the run like any other failure; the ones
        // already running are joined, never abandoned.
        std::vector<std::thread> threads;
        try {
            for (unsigned i = 1; i < workers_; ++i)
                threads.emplace_back(worker);
        } catch (const std::system_error& error) {
            fail(std::make_exception_ptr(
                std::runtime_error(std::string("cannot start a thread: ") + error.what())));
        } catch (...) {
            fail();
        }
        worker();
        for (auto& thread : threads)
            thread.join();
        if (error_)
            std::rethrow_exception(error_);
    }

    void workLoop(WorkerState& state, const Produce& produce, const Work& work,
                  const Consume& consume) {
        StageClock clock(timesMutex_, times_);
        for (;;) {
            Batch* batch = takeFree();
            if (!batch)
                return;
            std::size_t sequence = 0;
            bool more = false;
            {
                std::lock_guard reading(readMutex_);
                clock.mark(&StageTimes::waiting);
                if (!inputEnded_ && !stopped())
                    more = produce(*batch);
                inputEnded_ = !more;
                sequence = produced_++;
            }
            clock.mark(&StageTimes::reading);
            if (!more) {
                endInput(batch);
                return;
            }
            work(*batch, state);
            clock.mark(&StageTimes::working);
            writeInOrder(sequence, batch, consume, clock);
        }
    }

    bool stopped() {
        std::lock_guard lock(mutex_);
        return stopped_;
    }

    // A batch from the pool; nothing once the run stopped or the input ended.
    Batch* takeFree() {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [&] { return stopped_ || inputDone_ || !free_.empty(); });
        if (stopped_ || inputDone_)
            return nullptr;
        Batch* batch = free_.front();
        free_.pop_front();
        return batch;
    }

    void endInput(Batch* batch) {
        std::lock_guard lock(mutex_);
        free_.push_back(batch);
        inputDone_ = true;
        freed_.notify_all();
    }

    // Files the finished batch, and unless another worker is writing, writes every batch
    // whose turn has come: the worker that finishes the batch next in order writes it.
    void writeInOrder(std::size_t sequence, Batch* batch, const Consume& consume,
                      StageClock& clock) {
        std::unique_lock lock(mutex_);
        done_.emplace(sequence, batch);
        if (writing_)
            return;
        writing_ = true;
        for (auto next = done_.find(written_); next != done_.end() && !stopped_;
             next = done_.find(written_)) {
            Batch* due = next->second;
            done_.erase(next);
            lock.unlock();
            clock.mark(&StageTimes::waiting);
            consume(*due);
            clock.mark(&StageTimes::writing);
            lock.lock();
            ++written_;
            free_.push_back(due);
            freed_.notify_one();
        }
        writing_ = false;
    }

    unsigned workers_;
    StageTimes* times_;
    std::mutex timesMutex_;
    std::vector<std::unique_ptr<Batch>> pool_;
    // Taken by the worker that reads; the input is read in order, one batch at a time.
    std::mutex readMutex_;
    bool inputEnded_ = false;   // under readMutex_
    std::size_t produced_ = 0;  // under readMutex_
    std::mutex mutex_;
    std::condition_variable freed_;  // a batch went back to the pool, or the run ended
    std::deque<Batch*> free_;
    std::map<std::size_t, Batch*> done_;  // worked on, waiting for their turn to be written
    std::size_t written_ = 0;
    bool writing_ = false;
    bool inputDone_ = false;
    bool stopped_ = false;
    std::exception_ptr error_;
};

}  // namespace vz::image
