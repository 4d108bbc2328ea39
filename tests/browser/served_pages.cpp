/*
 * Answers web requests from the files of one folder and leaves other schemes, such as file, to the
 * base class. createRequest reads the whole file before it returns; the reply then hands out that
 * copy piece by piece. A host outside .example or a file that cannot be opened gets a 404 with an
 * empty body, not a network request.
 */
#include "served_pages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QTimer>

namespace {

// A finished answer held in memory, handed out as the engine reads it.
class ServedReply : public QNetworkReply {
 public:
  ServedReply(QObject* parent, QNetworkAccessManager::Operation op, const QNetworkRequest& request,
              const QByteArray& body, const QByteArray& type, bool found)
      : QNetworkReply(parent), m_body(body) {
    setRequest(request);
    setUrl(request.url());
    setOperation(op);
    setHeader(QNetworkRequest::ContentTypeHeader, type);
    setHeader(QNetworkRequest::ContentLengthHeader, m_body.size());
    setAttribute(QNetworkRequest::HttpStatusCodeAttribute, found ? 200 : 404);
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    if (!found) setError(ContentNotFoundError, QStringLiteral("not served"));
    // The caller can connect to the reply only once createRequest has returned it, so the signals
    // wait for the event loop. With the reply as context, the timer's call is dropped if the reply
    // is deleted first.
    QTimer::singleShot(0, this, [this, found] {
      emit metaDataChanged();
      if (!found) emit errorOccurred(ContentNotFoundError);
      emit readyRead();
      emit finished();
    });
  }

  void abort() override {}
  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override {
    return m_body.size() - m_offset + QNetworkReply::bytesAvailable();
  }

 protected:
  qint64 readData(char* data, qint64 max) override {
    const qint64 n = qMin(max, static_cast<qint64>(m_body.size()) - m_offset);
    // A body of 10 bytes read 4 at a time gives 4, 4, 2 and then -1, which marks the end of the
    // data.
    if (n <= 0) return -1;
    memcpy(data, m_body.constData() + m_offset, static_cast<size_t>(n));
    m_offset += n;
    return n;
  }

 private:
  QByteArray m_body;
  qint64 m_offset = 0;
};

QByteArray TypeOf(const QString& path) {
  if (path.endsWith(QLatin1String(".js"))) return "application/javascript";
  return "text/html; charset=utf-8";
}

}  // namespace

ServedPages::ServedPages(const QString& folder, QObject* parent)
    : QNetworkAccessManager(parent), m_folder(folder) {}

QNetworkReply* ServedPages::createRequest(Operation op, const QNetworkRequest& request,
                                          QIODevice* outgoingData) {
  const QUrl url = request.url();
  const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
  if (!web) return QNetworkAccessManager::createRequest(op, request, outgoingData);
  // Only names in the folder itself: a path never climbs out of it.
  const QString name = QFileInfo(url.path()).fileName();
  QFile file(QDir(m_folder).filePath(name));
  // Tested in this order, the file is opened only for an accepted host and a non-empty name. The
  // path /a/b.js opens b.js in the folder, while a path ending in a slash has no name and gets the
  // 404.
  const bool found = url.host().endsWith(QLatin1String(".example")) && !name.isEmpty() &&
                     file.open(QIODevice::ReadOnly);
  return new ServedReply(this, op, request, found ? file.readAll() : QByteArray(), TypeOf(name),
                         found);
}
