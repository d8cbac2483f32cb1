#pragma once
// How much of each chunk's data diffdump shows: its bytes (the listing's preview, the whole
// data in JSON), or its size alone (--no-data), which keeps the listing of a large file short.

namespace diffdump {

enum class TDataShown { Bytes, SizeOnly };

}  // namespace diffdump
