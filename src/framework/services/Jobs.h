#pragma once

#include <algorithm>
#include <map>
#include <string>

#include "engine/scene/Component.h"

namespace framework {

/// The routines that a service has running for its callers, by id, so that they can be asked about and cancelled.
class Jobs {
public:
    /// `subject` is what the job is about, such as the name of an asset.
    void Start(engine::Component& owner, int id, std::string subject, engine::Routine routine) {
        std::erase_if(_jobs, [](const auto& job) { return job.second.HasEnded(); });
        _jobs[id].subject = std::move(subject);
        const engine::RoutineHandle handle = owner.StartRoutine(std::move(routine));
        if (const auto job = _jobs.find(id); job != _jobs.end())
            job->second.routine = handle;
    }

    /// Called by the routine before it hands its result over.
    void Finish(int id) { _jobs.erase(id); }

    bool Has(int id) const { return _jobs.contains(id) && !_jobs.at(id).HasEnded(); }
    bool Has(std::string_view subject) const {
        return std::ranges::any_of(_jobs, [&](auto& job) { return job.second.subject == subject && Has(job.first); });
    }

    /// False when there is no such job.
    bool Cancel(int id) {
        const bool running = Has(id);
        if (const auto job = _jobs.extract(id); job && job.mapped().routine)
            job.mapped().routine->Stop();
        return running;
    }
    void CancelAll() {
        while (!_jobs.empty())
            Cancel(_jobs.begin()->first);
    }

private:
    struct Job {
        bool HasEnded() const { return routine && !routine->IsRunning(); }

        std::string subject;
        std::optional<engine::RoutineHandle> routine;
    };

    std::map<int, Job> _jobs;
};

}  // namespace framework
