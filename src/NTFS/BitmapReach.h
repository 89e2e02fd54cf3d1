#pragma once
// A boot sector whose sector count was hit lower, its backup gone, ends the
// volume before the files its own structures place past that count. $Bitmap
// holds a bit per cluster of the volume: its length states the volume's.
#include <cstdint>

namespace NTFS {

class MFT;
class NTFSReader;

// The clusters $Bitmap's length states (within the reader's range) where the
// system files' runs, or clusters $Bitmap marks in use, reach past the
// clusters the reader's count gives; else that count. A sound volume's
// structures never reach past its count, so it keeps it.
uint64_t ClustersTheBitmapStates(MFT& mft, NTFSReader& reader);

}
