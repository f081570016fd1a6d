// A library the holder tests load and free.
extern "C" int OndalisUtilsTestAnswer()
{
    return 42;
}
