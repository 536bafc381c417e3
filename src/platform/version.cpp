#include "platform/version.h"

namespace platform {

QString tomelarkVersion() { return QStringLiteral(TOMELARK_VERSION); }

} // namespace platform
