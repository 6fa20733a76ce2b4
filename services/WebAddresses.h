#pragma once
// The web addresses the windows open or show. The maker's site and the
// partner site are settings of this build.

#include <QString>
#include <QUrl>

namespace WebAddresses {

// The maker's web address as the main window shows it (a host, no scheme).
inline const QString MakerHost = QStringLiteral("www.rerododod.invalid");
inline QUrl makerHomePage() { return QUrl(QStringLiteral("http://www.rerododod.invalid/")); }
inline QUrl productPage() { return QUrl(QStringLiteral("http://www.rerododod.invalid/rerododod.html")); }
inline QUrl donationPage() { return QUrl(QStringLiteral("https://store.rerododod.invalid/donate")); }

// The partner site linked under the grid while zone "00027" is shown.
inline const QString PartnerZoneCode = QStringLiteral("00027");
inline const QString PartnerCaption = QStringLiteral("www.costa-rica-birding.invalid");
inline QUrl partnerSite() { return QUrl(QStringLiteral("http://www.costa-rica-birding.invalid/")); }

} // namespace WebAddresses
