// A search service calls the importer from threads of its own: each call works on its own objects,
// and references and instances may come and go on any thread.
#include "ImporterPlugin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace qv::test;

namespace {

TEST(ImporterThreads, CallsFromSeveralThreadsAtOnce)
{
    const ImporterPlugin& plugin = ImporterPlugin::shared();
    // One instance serves all four threads. The reference it is made with belongs to this thread
    // and keeps it alive until the last release below; the workers add and drop references of
    // their own on top.
    void* importer = plugin.createImporter();
    ASSERT_NE(importer, nullptr);
    const std::string folder = QV_TEST_IMPORTER_FIXTURES;
    const struct {
        std::string path;
        const char* text;
    } files[] = {
        {folder + "/empty-strategy-list.qvdoc", "Plot close"},
        {folder + "/plain-dict.plist", nullptr},
        {folder + "/no-text-content.qvdoc", nullptr},
        {folder + "/missing.qvdoc", nullptr},
    };

    // Workers only count what went wrong. The count is compared once they are joined, so wrong
    // answers show up as one failure and not as output from several threads.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                // Each thread starts one file further on: with t = 1 the order is property list,
                // no text, missing, strategy list. Answers of both kinds therefore mix across the
                // threads.
                const auto& file = files[(t + i) % std::size(files)];
                interfaceTable(importer)->AddRef(importer);
                Attributes attributes;
                const bool answer = interfaceTable(importer)->ImporterImportData(importer, attributes.get(), nullptr,
                                                                                 file.path.c_str());
                const auto texts = attributes.texts(kMDItemTextContent);
                if (answer != (file.text != nullptr) ||
                    (file.text && texts != std::vector<std::string>{file.text}) || (!file.text && texts))
                    ++wrong;
                interfaceTable(importer)->Release(importer);

                // Instances of the same factory made and freed beside the others.
                void* other = plugin.factory(nullptr, kMDImporterTypeID);
                if (!other) ++wrong;
                else interfaceTable(other)->Release(other);
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
    // Each AddRef in the loop has its Release, so after 200 pairs just the first reference is
    // left, and this is the one instance that still counts for the factory.
    EXPECT_EQ(instanceFields(importer).refCount, 1);
    EXPECT_EQ(QVPlugInGetInstanceCountForFactory(importerFactoryID()), 1);
    EXPECT_EQ(interfaceTable(importer)->Release(importer), 0u);
    EXPECT_EQ(QVPlugInGetInstanceCountForFactory(importerFactoryID()), 0);
}

}  // namespace
