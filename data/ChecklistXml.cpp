#include "data/ChecklistXml.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <array>

namespace ChecklistXml {

namespace {
const std::array<QStringView, 5> DocumentInfoNames{u"Version", u"DBEditionInUse", u"SavedDateTime",
                                                   u"NoOfSpeciesSelected", u"NoOfSpeciesIncluded"};
const std::array<QStringView, 4> ZoneNodeNames{u"ZoneNumber", u"ZoneDescription", u"ZoneIDKey",
                                               u"ZoneUpdateKey"};
const std::array<QStringView, 5> SpeciesNames{u"SpeciesNumber", u"SelectedIndicator", u"BoldIndicator",
                                              u"Comment", u"Quantity"};

template <std::size_t N>
Element keepKnown(QStringView name, const QXmlStreamAttributes &attributes,
                  const std::array<QStringView, N> &known)
{
    Element element;
    element.name = name.toString();
    for (const QXmlStreamAttribute &attribute : attributes) {
        const QStringView attributeName = attribute.qualifiedName();
        for (QStringView wanted : known) {
            if (attributeName == wanted) {
                if (!element.find(attributeName))
                    element.attributes.emplace_back(attributeName.toString(), attribute.value().toString());
                break;
            }
        }
    }
    return element;
}

void writeElement(QXmlStreamWriter &writer, const Element &element, bool close)
{
    writer.writeStartElement(element.name);
    for (const auto &[name, value] : element.attributes)
        writer.writeAttribute(name, withoutInvalidXmlChars(value));
    if (close)
        writer.writeEndElement();
}
} // namespace

const QString *Element::find(QStringView attribute) const
{
    for (const auto &pair : attributes)
        if (pair.first == attribute)
            return &pair.second;
    return nullptr;
}

QString Element::value(QStringView attribute) const
{
    const QString *found = find(attribute);
    return found ? *found : QString();
}

void Element::set(const QString &attribute, const QString &newValue)
{
    for (auto &pair : attributes) {
        if (pair.first == attribute) {
            pair.second = newValue;
            return;
        }
    }
    attributes.emplace_back(attribute, newValue);
}

Document makeTemplate()
{
    Document document;
    document.root.name = QStringLiteral("root");
    document.documentInfo.name = QStringLiteral("DocumentInfo");
    for (QStringView name : DocumentInfoNames)
        document.documentInfo.set(name.toString(), QString());
    document.zoneNode.name = QStringLiteral("ZoneNode");
    for (QStringView name : {u"ZoneNumber", u"ZoneDescription", u"ZoneIDKey"})
        document.zoneNode.set(name.toString(), QString());
    document.speciesListing.name = QStringLiteral("SpeciesListing");
    return document;
}

QByteArray serialize(const Document &document)
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(1);
    writer.writeStartDocument();
    writeElement(writer, document.root, false);
    writeElement(writer, document.documentInfo, true);
    writeElement(writer, document.zoneNode, true);
    writeElement(writer, document.speciesListing, false);
    for (const Element &entry : document.entries)
        writeElement(writer, entry, true);
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndDocument();
    if (writer.hasError())
        return {};
    return bytes;
}

std::optional<Document> parse(const QByteArray &bytes)
{
    if (bytes.size() > MaxFileBytes)
        return std::nullopt;
    QXmlStreamReader reader(bytes);
    Document document;
    int depth = 0;       // elements open
    int rootChildren = 0; // child elements of the root seen so far
    bool inListing = false;
    bool haveRoot = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return std::nullopt; // no declarations, no entity expansion
        case QXmlStreamReader::StartElement:
            ++depth;
            if (depth == 1) {
                haveRoot = true;
                document.root.name = reader.name().toString();
            } else if (depth == 2) {
                const int position = rootChildren++;
                if (position == 0)
                    document.documentInfo = keepKnown(reader.name(), reader.attributes(), DocumentInfoNames);
                else if (position == 1)
                    document.zoneNode = keepKnown(reader.name(), reader.attributes(), ZoneNodeNames);
                else if (position == 2) {
                    document.speciesListing.name = reader.name().toString();
                    inListing = true;
                }
            } else if (depth == 3 && inListing) {
                document.entries.push_back(keepKnown(reader.name(), reader.attributes(), SpeciesNames));
            }
            break;
        case QXmlStreamReader::EndElement:
            if (depth == 2)
                inListing = false;
            --depth;
            break;
        default:
            break;
        }
    }
    if (reader.hasError() || !haveRoot || rootChildren < 3)
        return std::nullopt;
    return document;
}

QString withoutInvalidXmlChars(QStringView text)
{
    QString clean;
    clean.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (c.isHighSurrogate()) {
            if (i + 1 < size && text[i + 1].isLowSurrogate()) {
                clean.append(c);
                clean.append(text[++i]);
            }
            continue;
        }
        if (c.isLowSurrogate())
            continue;
        if (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D)
            continue;
        if (u == 0xFFFE || u == 0xFFFF)
            continue;
        clean.append(c);
    }
    return clean;
}

} // namespace ChecklistXml
