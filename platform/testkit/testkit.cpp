// The test kit's fixture and helpers live here.
namespace rt_test { int placeholder; }
