// The network as the pages see it: every http and https address on a host
// under ".example" is served from the pages' own folder, by its path, so that
// a page can be loaded under the origin a test chooses (https://app.example,
// https://other.example) and frame a page of another origin. Nothing else
// goes out.
#pragma once

#include <QNetworkAccessManager>
#include <QString>

class ServedPages : public QNetworkAccessManager {
  Q_OBJECT

 public:
  ServedPages(const QString& folder, QObject* parent);

 protected:
  QNetworkReply* createRequest(Operation op, const QNetworkRequest& request,
                               QIODevice* outgoingData) override;

 private:
  QString m_folder;
};
