// A picture's frame is followed by no other for what came while it was drawn, and every other
// frame X_ITE asks for still comes. The browser is a stand-in that draws frames as X_ITE does: a
// frame put off by the frame rate asks again, a moved camera and the events of a frame ask for
// the next.
import assert from "node:assert/strict";
import { test } from "node:test";

function fieldOfCallbacks ()
{
   const callbacks = new Map ();

   return {
      addFieldCallback: (key, callback) => callbacks .set (key, callback),
      removeFieldCallback: key => callbacks .delete (key),
      fire: () => [... callbacks .values ()] .forEach (callback => callback ()),
   };
}

const browser = {
   asked: 0, // frames asked for and not yet drawn
   tainted: false,
   _prepareEvents: fieldOfCallbacks (),
   _endEvents: fieldOfCallbacks (),
   addBrowserEvent () { if (!this .tainted) { this .tainted = true; ++ this .asked; } },
   advanceTime () { if (this .tooSoon) return false; if (this .moved) this .addBrowserEvent (); return true; },
   // Draws the frame asked for, in which events come.
   frame ({ tooSoon = false, moved = false, events = false } = { })
   {
      Object .assign (this, { tooSoon, moved, tainted: false });
      -- this .asked;

      if (!this .advanceTime ())
         return this .addBrowserEvent ();

      this ._prepareEvents .fire ();

      if (events)
         this .addBrowserEvent ();

      this ._endEvents .fire ();
   },
};

globalThis .document = { querySelector: () => null };
globalThis .X3D      = { getBrowser: () => browser };

const { holdFollowingFrames, releaseFrames } = await import ("../../src/view/page/soleFrames.js");

// A picture asks for its frame, holds the following ones and lets them go at the frame's end.
function picture (frames)
{
   browser .addBrowserEvent ();
   holdFollowingFrames ();

   const key = Symbol ();

   browser ._endEvents .addFieldCallback (key, () =>
   {
      browser ._endEvents .removeFieldCallback (key);
      releaseFrames ();
   });

   frames .forEach (frame => browser .frame (frame));
}

const rows = [
   { name: "events in the picture's frame", frames: [{ events: true }], asked: 0 },
   { name: "the camera moved for the picture", frames: [{ moved: true }], asked: 0 },
   { name: "the picture's frame put off by the frame rate", frames: [{ tooSoon: true }, { events: true }], asked: 0 },
   { name: "no picture: events ask for the next frame", frames: [{ events: true }], asked: 1, plain: true },
   { name: "after the picture, events ask again", frames: [{ events: true }], asked: 1, after: true },
];

for (const { name, frames, asked, plain, after } of rows)
{
   test (`sole frames: ${name}`, () =>
   {
      Object .assign (browser, { asked: 0, tainted: false });

      if (after)
         picture ([{ }]);

      if (plain || after)
      {
         browser .addBrowserEvent ();
         frames .forEach (frame => browser .frame (frame));
      }
      else
      {
         picture (frames);
      }

      assert .equal (browser .asked, asked);
   });
}
