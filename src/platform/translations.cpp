// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

// Loads two catalogues, Qt's and the program's, independently: where one is missing, the other
// still works.
void installTranslations(QCoreApplication& application)
{
    const QLocale locale;
    // The application owns the translator, loaded or not, so it outlives this call.
    auto* qt = new QTranslator(&application);
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    auto* own = new QTranslator(&application);
    // Installed last, so asked first: Qt searches the newest translator before older ones.
    if (own->load(
            locale, QStringLiteral("tomelark"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(own);
}

} // namespace platform
