// A C++ host on the installed companion library, built with pkg-config.
#include <pavlshape/catalog/session.h>

#include <cstdio>

int main() {
  using namespace pavlshape::catalog;
  Session session(FindShape("arrow-right"), false, false);
  if (!session.Initialize(CRect(0, 0, 200, 100))) return 1;
  session.Drag(0, CPoint(150, 90));
  std::printf("consumer (catalogue): ok, %zu calls\n", session.context().calls.size());
  return 0;
}
