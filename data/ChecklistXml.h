#pragma once
// The XML layer of the version-2 checklist file: an ordered, attribute-only
// document of four nodes and its entries, written as UTF-8 and parsed whole
// before any of it is used.

#include <QByteArray>
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>
#include <utility>
#include <vector>

namespace ChecklistXml {

struct Element {
    QString name;
    std::vector<std::pair<QString, QString>> attributes; // document order

    // nullptr when the element has no attribute of that name.
    const QString *find(QStringView attribute) const;
    // The value, empty text when missing.
    QString value(QStringView attribute) const;
    // Replaces the attribute's value, or appends it when missing.
    void set(const QString &attribute, const QString &value);
};

struct Document {
    Element root;
    Element documentInfo;   // the root's first child element
    Element zoneNode;       // its second
    Element speciesListing; // its third
    std::vector<Element> entries; // the third's child elements
};

// Largest file the reader takes; checklists of the whole catalogue stay far below.
inline constexpr qint64 MaxFileBytes = 32 * 1024 * 1024;

// The empty template: "root" holding "DocumentInfo" with Version,
// DBEditionInUse, SavedDateTime, NoOfSpeciesSelected, NoOfSpeciesIncluded,
// "ZoneNode" with ZoneNumber, ZoneDescription, ZoneIDKey, and an empty
// "SpeciesListing".
Document makeTemplate();

// The XML text. Characters XML 1.0 cannot hold are dropped from every value,
// so no value can make the text unreadable. Empty on a writer failure.
QByteArray serialize(const Document &document);

// Nodes by position, element names not checked. Only the attributes the file
// format knows are kept. Nothing when the text is not well-formed XML, holds
// a document type declaration or entity references, or lacks one of the
// root's first three child elements.
std::optional<Document> parse(const QByteArray &bytes);

// The text without characters XML 1.0 cannot hold: control characters other
// than tab, LF and CR, lone surrogates, U+FFFE and U+FFFF.
QString withoutInvalidXmlChars(QStringView text);

} // namespace ChecklistXml
