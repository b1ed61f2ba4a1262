#include "ui/window_app/translations.h"

#include "platform/catalogue.h"
#include "ui/help_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

#include <string>

namespace corvane {

namespace {

// Safe from any thread: the transfer threads word their messages too.
std::string CoreLookup(const char* english) {
    const QByteArray text = QCoreApplication::translate(kCoreTextContext, english).toUtf8();
    if (text == english)
        return {};
    return text.toStdString();
}

// A translator loaded from `directory` for `locale`, or nothing.
std::unique_ptr<QTranslator> LoadedTranslator(const QLocale& locale, const QString& name,
                                              const QString& directory) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, name, QStringLiteral("_"), directory))
        return nullptr;
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

} // namespace

QString TranslationsDirectory() {
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
    if (QDir(beside).exists())
        return beside;
    return QStringLiteral(CORVANE_DATA_DIR "/translations");
}

Translations::~Translations() {
    Remove();
}

bool Translations::Load(const QLocale& locale, const QString& directory) {
    Remove();
    corvane_ = LoadedTranslator(locale, QStringLiteral("corvane"),
                                directory.isEmpty() ? TranslationsDirectory() : directory);
    if (!corvane_)
        return false;
    // Qt's own texts (the file dialog, standard buttons) only with ours:
    // a window half in one language and half in another helps nobody.
    qt_ = LoadedTranslator(locale, QStringLiteral("qtbase"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    InstallCatalogue(CoreLookup);
    // The help book follows the catalogue, English where it has no pages.
    SetHelpLanguage(corvane_->language());
    return true;
}

void Translations::Remove() {
    if (corvane_) {
        InstallCatalogue(nullptr);
        SetHelpLanguage(QString());
    }
    for (std::unique_ptr<QTranslator>* translator : {&corvane_, &qt_}) {
        if (*translator)
            QCoreApplication::removeTranslator(translator->get());
        translator->reset();
    }
}

} // namespace corvane
