#include "data/ChecklistXml.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <array>

namespace ChecklistXml {

namespace {
// Keeps the first value of each known attribute.
template <std::size_t N>
void keepKnown(const QXmlStreamAttributes &attributes, const std::array<QStringView, N> &known, Fields<N> &fields)
{
    for (const QXmlStreamAttribute &attribute : attributes) {
        const QStringView name = attribute.qualifiedName();
        for (std::size_t i = 0; i < N; ++i) {
            if (name == known[i]) {
                if (!fields.present[i]) {
                    fields.values[i] = attribute.value().toString();
                    fields.present[i] = true;
                }
                break;
            }
        }
    }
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

std::optional<ParsedChecklist> parse(const QByteArray &bytes)
{
    if (bytes.size() > MaxFileBytes)
        return std::nullopt;
    QXmlStreamReader reader(bytes);
    ParsedChecklist parsed;
    int depth = 0;        // elements open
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
            } else if (depth == 2) {
                const int position = rootChildren++;
                if (position == 0)
                    keepKnown(reader.attributes(), DocumentInfoNames, parsed.documentInfo);
                else if (position == 1)
                    keepKnown(reader.attributes(), ZoneNodeNames, parsed.zoneNode);
                else if (position == 2)
                    inListing = true;
            } else if (depth == 3 && inListing) {
                keepKnown(reader.attributes(), SpeciesNames, parsed.entries.emplace_back());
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
    return parsed;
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
