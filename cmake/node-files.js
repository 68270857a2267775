// Files under node as emscripten 3.1.6 gives them a program (NODERAWFS), set right where
// setupfind needs them as on Linux.
(function () {
  var fs = require('fs');

  // A file opened by its path is taken for a seekable one and read at an offset, which a pipe
  // such as /dev/stdin refuses (ESPIPE): one that is not a regular file is read where it
  // stands instead.
  var open = FS.open;
  FS.open = function () {
    var stream = open.apply(null, arguments);
    if (stream.nfd !== undefined && !fs.fstatSync(stream.nfd).isFile())
      stream.seekable = false;
    return stream;
  };

  // fstat of a standard stream asks for the file at the stream's path, which is empty: give
  // node's own descriptor's. Standard input redirected from a file is seekable, as the
  // program expects, and read from the file's start (node cannot tell a later offset).
  var createStandardStreams = FS.createStandardStreams;
  FS.createStandardStreams = function () {
    createStandardStreams.apply(null, arguments);
    for (var fd = 0; fd < 3; ++fd)
      FS.streams[fd].path = '/dev/fd/' + fd;
    FS.streams[0].seekable = fs.fstatSync(0).isFile();
  };
})();
