// A library with nothing in it but its embedded type library description.
extern "C" __attribute__((visibility("default"))) int autotypelib_present()
{
    return 1;
}
