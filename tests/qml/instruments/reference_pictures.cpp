// Context properties of the instrument picture test: where the reviewed reference
// pictures live, and whether this run writes them anew (KO_UPDATE_REFERENCE_PICTURES=1,
// after a person has looked at the new pictures).
#include "tests/qml/harness/ko_qml_harness.h"

#include <QQmlContext>
#include <QQmlEngine>

namespace {

KoQmlContextSetup reference_pictures([](QQmlEngine* engine) {
    engine->rootContext()->setContextProperty(QStringLiteral("reference_folder"),
                                              QStringLiteral(KO_REFERENCE_PICTURES_DIR));
    engine->rootContext()->setContextProperty(
        QStringLiteral("reference_update"), qEnvironmentVariableIntValue("KO_UPDATE_REFERENCE_PICTURES") == 1);
});

} // namespace
