// Gives the module tests an unmangled symbol to look up.
extern "C" int OndalisProbeAnswer()
{
    return 42;
}
