#include "core/tests/support/LocalizedLoop.h"

#include "core/Runtime/Localization/BinaryLocalizationTable.h"
#include "core/Runtime/Localization/LocalizationMgr.h"
#include "core/tests/support/TableFixture.h"
#include "core/tests/support/TableWriters.h"
#include "host/object/World.h"

namespace Qor::Testing {

struct LocalizedLoop::Impl : TableFixture {
    void TestBody() override {}
    using TableFixture::Create;
    using TableFixture::File;
    using TableFixture::Publish;
    using TableFixture::SetUp;
    using TableFixture::Step;
    using TableFixture::TearDown;
    using TableFixture::world;
};

LocalizedLoop::LocalizedLoop(const std::vector<std::pair<std::string, Texts>>& languages, const std::string& language)
    : impl_(std::make_unique<Impl>()) {
    impl_->SetUp();
    std::vector<Impl::File> files;
    for (const auto& [code, texts] : languages) {
        LocalizationFileWriter writer;
        for (const auto& [key, text] : texts) writer.Add(key, text);
        files.push_back({"Bundles/tables/i18n/" + code + ".bytes",
                         writer.Bytes(&Localization::BinaryLocalizationTable::CalculateHash)});
    }
    impl_->Publish(files);
    Localization::LocalizationMgr::Init("Bundles/tables/i18n", language);
}

LocalizedLoop::~LocalizedLoop() {
    Localization::LocalizationMgr::SetLocalizationLanguage("en");
    impl_->TearDown();
}

void LocalizedLoop::Step(int frames, float delta) {
    impl_->Step(frames, delta);
}

Host::GameObject* LocalizedLoop::Create(const std::string& name) {
    return impl_->Create(name);
}

void LocalizedLoop::Destroy(Host::Object* object) {
    impl_->world().Destroy(object);
}

}  // namespace Qor::Testing
