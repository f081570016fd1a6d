// A driver library that lacks its abort entry.
class IDataHandler;

extern "C" __attribute__((visibility("default"))) int readInstrumentData(int, IDataHandler*)
{
    return 0;
}
