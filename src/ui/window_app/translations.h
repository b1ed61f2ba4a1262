// The user's language for the window: Corvane's catalogue, Qt's own, the
// lookup through which the core's texts are translated, and the help book.
#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

#include <memory>

namespace corvane {

// The context of the core's texts in Corvane's catalogue.
inline constexpr const char* kCoreTextContext = "Corvane";

// Where Corvane's catalogues are: a "translations" folder beside the
// program (a build tree), else the installed one.
QString TranslationsDirectory();

// Installs the catalogues for a locale into the running application while
// it lives; English (nothing installed) where there is none.
class Translations {
public:
    Translations() = default;
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;
    ~Translations();

    // True when Corvane's catalogue for `locale` was found in `directory`
    // ("" means TranslationsDirectory()).
    bool Load(const QLocale& locale, const QString& directory = QString());

private:
    void Remove();

    std::unique_ptr<QTranslator> corvane_;
    std::unique_ptr<QTranslator> qt_;
};

} // namespace corvane
