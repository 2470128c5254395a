#pragma once
// A data folder in a temporary directory, written by the recording code itself: the three
// chart controllers take the samples and write their files when they are destroyed.

#include "data/ko_controller_data.h"
#include "data/ko_depth_controller_data.h"
#include "data/ko_trawl_controller_data.h"

#include <QTemporaryDir>

#include <memory>

namespace export_test {

class RecordedFolder {
public:
    RecordedFolder()
    {
        m_tension = std::make_unique<KoControllerData>(path() + "/");
        m_trawl = std::make_unique<KoTrawlControllerData>(path() + "/ropes_trawl/");
        m_depth = std::make_unique<KoDepthControllerData>(path() + "/depth_trawl/");
        for (KoControllerBase* controller : controllers())
            controller->set_clock([this] { return m_clock; });
    }

    QString path() const { return m_dir.path(); }

    void add(const KoTensionSample& sample)
    {
        m_clock = sample.time;
        m_tension->add_sample(sample);
    }
    void add(const KoTrawlSample& sample)
    {
        m_clock = sample.time;
        m_trawl->add_sample(sample);
    }
    void add(const KoDepthSample& sample)
    {
        m_clock = sample.time;
        m_depth->add_sample(sample);
    }
    // Kept files from now on (the operator's save switch).
    void keep()
    {
        for (KoControllerBase* controller : controllers())
            controller->enable_save(true);
    }
    // Writes every file, as the program does when it stops.
    void finish()
    {
        m_tension.reset();
        m_trawl.reset();
        m_depth.reset();
    }

private:
    std::vector<KoControllerBase*> controllers() const { return {m_tension.get(), m_trawl.get(), m_depth.get()}; }

    QTemporaryDir m_dir;
    qint64 m_clock = 0;
    std::unique_ptr<KoControllerData> m_tension;
    std::unique_ptr<KoTrawlControllerData> m_trawl;
    std::unique_ptr<KoDepthControllerData> m_depth;
};

} // namespace export_test
