// The blocking form of a Send: a job and an event loop that ends with it.
#include "net/transfer/ListingSender.h"

#include <QEventLoop>

#include "core/compiler/Compiler.h"
#include "core/compiler/ListingGrid.h"
#include "core/transfer/ListingWire.h"

namespace vornlet {

SendResult ListingSender::SendLines(const std::vector<std::string>& lines) const {
    ListingSendJob job(lines, remoteHost, remotePort);
    QEventLoop loop;
    QObject::connect(&job, &ListingSendJob::finished, &loop, &QEventLoop::quit);
    job.Start();
    // The job's own time-outs end the loop.
    if (!job.IsFinished())
        loop.exec();
    return job.Result();
}

SendResult ListingSender::SendListing() const {
    return SendLines(ListingLines(StatementGrid(), ListingRowCount()));
}

}  // namespace vornlet
