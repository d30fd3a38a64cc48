// A picture's frame is followed by no other for what came while it was drawn, and every other
// frame still comes. The browser stands in for X_ITE's: a frame put off by the frame rate asks
// again, a moved camera and the events of a frame ask for the next.
import assert from "node:assert/strict";
import { test } from "node:test";

const field = () => ({ callbacks: new Map (), addFieldCallback (k, f) { this .callbacks .set (k, f); },
   removeFieldCallback (k) { this .callbacks .delete (k); }, fire () { [... this .callbacks .values ()] .forEach (f => f ()); } });

const browser = {
   asked: 0, tainted: false, _prepareEvents: field (), _endEvents: field (),
   addBrowserEvent () { if (!this .tainted) [this .tainted, this .asked] = [true, this .asked + 1]; },
   advanceTime () { if (this .tooSoon) return false; if (this .moved) this .addBrowserEvent (); return true; },
   // early: events that came before the frame, taken in ahead of its own callbacks.
   frame ({ tooSoon = false, moved = false, events = false, early = false })
   {
      Object .assign (this, { tooSoon, moved, tainted: false, asked: this .asked - 1 });

      if (!this .advanceTime ())
         return this .addBrowserEvent ();

      if (early)
         this .addBrowserEvent ();

      this ._prepareEvents .fire ();

      if (events)
         this .addBrowserEvent ();

      this ._endEvents .fire ();
   },
};

globalThis .document = { querySelector: () => null };
globalThis .X3D      = { getBrowser: () => browser };

const { holdFollowingFrames, releaseFrames } = await import ("../../src/view/page/soleFrames.js");

// Frames drawn after one asked for, held as a picture holds them or not.
function draw (frames, held)
{
   browser .addBrowserEvent ();

   if (held)
   {
      holdFollowingFrames ();
      browser ._endEvents .addFieldCallback ("picture", () => browser ._endEvents .removeFieldCallback ("picture") || releaseFrames ());
   }

   frames .forEach (frame => browser .frame (frame));
}

const rows = [
   { name: "events in the picture's frame", frames: [{ events: true }], asked: 0 },
   { name: "the camera moved for the picture", frames: [{ moved: true }], asked: 0 },
   { name: "events that came before the picture's frame", frames: [{ early: true }], asked: 0 },
   { name: "the picture's frame put off by the frame rate", frames: [{ tooSoon: true }, { events: true }], asked: 0 },
   { name: "after a picture, events ask again", frames: [{ events: true }], asked: 1, held: false, before: true },
];

for (const { name, frames, asked, held = true, before = false } of rows)
{
   test (`sole frames: ${name}`, () =>
   {
      Object .assign (browser, { asked: 0, tainted: false });

      if (before)
         draw ([{ }], true);

      draw (frames, held);
      assert .equal (browser .asked, asked);
   });
}
