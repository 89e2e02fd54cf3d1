#pragma once
// Makers of the 23 carving parsers, one source file each.
#include "DeepScan/Carving/DataTypeParser.h"

#include <memory>
#include <optional>
#include <span>

namespace Carving {

std::unique_ptr<IDataTypeParser> MakeParser_png();
std::unique_ptr<IDataTypeParser> MakeParser_jpg();
std::unique_ptr<IDataTypeParser> MakeParser_bmp();
// The length a BMP's file header states where its pixel geometry agrees with
// it (a few bytes of padding at most); none otherwise.
std::optional<uint64_t> BmpStatedLength(std::span<const uint8_t> first);
std::unique_ptr<IDataTypeParser> MakeParser_gif();
std::unique_ptr<IDataTypeParser> MakeParser_psd();
std::unique_ptr<IDataTypeParser> MakeParser_tiff();
std::unique_ptr<IDataTypeParser> MakeParser_raf();
std::unique_ptr<IDataTypeParser> MakeParser_mov();
std::unique_ptr<IDataTypeParser> MakeParser_avi();
std::unique_ptr<IDataTypeParser> MakeParser_mkv();
std::unique_ptr<IDataTypeParser> MakeParser_flv();
std::unique_ptr<IDataTypeParser> MakeParser_mpeg();
std::unique_ptr<IDataTypeParser> MakeParser_rmvb();
std::unique_ptr<IDataTypeParser> MakeParser_asf();
std::unique_ptr<IDataTypeParser> MakeParser_mp3();
std::unique_ptr<IDataTypeParser> MakeParser_ogg();
std::unique_ptr<IDataTypeParser> MakeParser_aiff();
std::unique_ptr<IDataTypeParser> MakeParser_zip();
std::unique_ptr<IDataTypeParser> MakeParser_7z();
std::unique_ptr<IDataTypeParser> MakeParser_rar();
std::unique_ptr<IDataTypeParser> MakeParser_iso();
std::unique_ptr<IDataTypeParser> MakeParser_ole2();
std::unique_ptr<IDataTypeParser> MakeParser_pdf();

}
