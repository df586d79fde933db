// The virtual LaserJet: PCL bytes in, finished pages out. It may be fed a job
// in pieces of any size; each page goes to the sink when it is finished (a
// form feed, a reset or an orientation change after marks, the end of the
// job), and only one page is held at a time.
//
// It is our own because no PCL interpreter is packaged for Debian: the pages
// need only the cursor, rules and two fonts of PCL 5, which this does to the
// dot as a LaserJet does, with every other command read by the escape syntax
// and skipped.
#pragma once

#include <cstddef>
#include <cstdint>

#include "render/advance_widths.h"
#include "render/page.h"
#include "render/pcl_parser.h"
#include "render/printer_state.h"

// Receives each finished page; false when it could not take it, which stops the job.
using PageSink = bool (*)(void* context, const Page& page);

struct PclInterpreter {
  PclParser parser;
  PrinterState state;
  Page page;
  const FaceWidths* widths = nullptr;  // the sans face's widths for bytes from 128
  PageSink sink = nullptr;
  void* sink_context = nullptr;
  int pages = 0;        // pages given to the sink
  bool failed = false;  // the sink refused a page; the rest of the job is not read
};

// Starts a job with the printer's factory settings.
void pcl_interpreter_start(PclInterpreter& interpreter, const FaceWidths* widths, PageSink sink,
                           void* sink_context);
// Reads the bytes; false once the sink has refused a page.
bool pcl_interpreter_feed(PclInterpreter& interpreter, const uint8_t* bytes, size_t length);
// Ends the job: a page with marks on it is finished. False when the sink refused a page.
bool pcl_interpreter_finish(PclInterpreter& interpreter);
