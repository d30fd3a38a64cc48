/*
 * Builds the built-in Czech text tables and maps viewpoint descriptions to display names. builtIn
 * sets the yes and no words, the twelve messages and the fourteen shape texts, copying the seven
 * names from builtInShapeItems into shape slots 7 to 13. All other fields keep the defaults given
 * in the header. viewpointName compares a description against eight fixed Czech strings and
 * returns the current text of the matching ViewerTexts field.
 */
#include "base/TextTables.h"

namespace modulino {

namespace {
const QString CrLf = QStringLiteral("\r\n");
// Each shape warning starts with this shared line, ending in CrLf, before its own shape-specific
// text.
const QString WarningHead = QStringLiteral("Vlivem změny rozměrů ") + CrLf;
} // namespace

TextTables TextTables::builtIn() {
    TextTables t;
    t.YesText = QStringLiteral("ANO");
    t.NoText = QStringLiteral("NE");
    t.MessageTexts = {
        QStringLiteral("barva"),
        QStringLiteral("tvar"),
        QStringLiteral("Akce nahradí aktuální scénu") + CrLf +
            QStringLiteral("a smaže neuložené změny ve scéně.") + CrLf +
            QStringLiteral("Pokračovat?"),
        QStringLiteral("Beze jména"),
        QStringLiteral("Soubor nemá požadovaný tvar."),
        QStringLiteral("Soubor nemá požadovaný tvar.") + CrLf +
            QStringLiteral("Zvolili jste nejspíše scénu jiného typu."),
        QStringLiteral("Chcete nahradit existující soubor"),
        QStringLiteral("Soubor prototypů není dovoleno měnit!"),
        QStringLiteral("Soubor neexistuje!"),
        QStringLiteral("Scéna nebyla dosud uložena!"),
        QStringLiteral("Scéna není uložena.") + CrLf + QStringLiteral(" Uložit ?"),
        QStringLiteral(" Ukončit program ?"),
    };
    // Only slots 0 to 6 are listed here, with slot 6 left empty; slots 7 to 13 stay empty until
    // the loop below fills them.
    t.ShapeTexts = {
        WarningHead + QStringLiteral("je tvar dílku krychle."),
        WarningHead + QStringLiteral("je tvar dílku eliptický válec."),
        WarningHead + QStringLiteral("je tvar dílku eliptický kužel."),
        WarningHead + QStringLiteral("je tvar dílku nepravidelný ") + CrLf +
            QStringLiteral("jehlan."),
        WarningHead + QStringLiteral("je tvar dílku kvádr."),
        WarningHead + QStringLiteral("je tvar dílku elipsoid."),
        QString(),
    };
    const QStringList names = builtInShapeItems();
    // Slot 7 + k gets name k, so k = 0 puts "krychle" in slot 7, which shapeName(0) returns. This
    // relies on builtInShapeItems giving at least seven names.
    for (int k = 0; k < 7; ++k)
        t.ShapeTexts[7 + k] = names[k];
    return t;
}

QStringList builtInShapeItems() {
    return {QStringLiteral("krychle"),        QStringLiteral("kvádr"), QStringLiteral("válec"),
            QStringLiteral("kužel"),          QStringLiteral("koule"), QStringLiteral("jehlan"),
            QStringLiteral("trojboký hranol")};
}

QString ViewerTexts::viewpointName(const QString& description) const {
    // The match is exact and case-sensitive against the Czech description. A match returns
    // whatever the paired field now holds, so a replaced field changes the name shown.
    const std::pair<QLatin1StringView, const QString*> builtIn[] = {
        {QLatin1StringView("Celkový pohled"), &HomeViewpoint}, // the view's own, named so
        {QLatin1StringView("Pohled"), &Pohled},
        {QLatin1StringView("Dozadu"), &Dozadu},
        {QLatin1StringView("Zprava"), &Zprava},
        {QLatin1StringView("Shora"), &Shora},
        {QLatin1StringView("Zdaleka"), &Zdaleka},
        {QLatin1StringView("Zprava zdaleka"), &ZpravaZdaleka},
        {QLatin1StringView("Shora zdaleka"), &ShoraZdaleka},
    };
    for (const auto& [czech, text] : builtIn)
        if (description == czech)
            return *text;
    // A description outside the table, such as a file's own viewpoint, comes back unchanged.
    return description;
}

} // namespace modulino
