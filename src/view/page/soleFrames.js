// X_ITE draws another frame after one in which events came (a geometry rebuilt after its points
// changed, say) or the camera moved. Pictures taken one after another need none of those frames:
// the picture's own frame took the events in, and the next picture asks for a frame of its own.
// Held back, a batch of pictures draws each scene once instead of twice.
import { browser } from "./browser.js";

let holding   = false; // from a picture's frame asked for until it ends
let inFrame   = false; // that frame under way
let advancing = false; // X_ITE reckoning the camera's speed at the start of a frame
let installed = false;

function install ()
{
   const add     = browser .addBrowserEvent;
   const advance = browser .advanceTime;

   // The frame starts when its time advances: the events it then takes in first (those that came
   // before it, a rebuild they asked for) ask for no frame after it. A frame put off returns false.
   browser .advanceTime = function ()
   {
      advancing = true;

      try
      {
         const advanced = advance .call (this);

         inFrame = holding && advanced;

         return advanced;
      }
      finally
      {
         advancing = false;
      }
   };

   // A frame put off by the frame rate is asked for again outside advanceTime, and goes through.
   browser .addBrowserEvent = function ()
   {
      if (holding && (advancing || inFrame))
         return;

      return add .call (this);
   };

   browser ._endEvents .addFieldCallback (Symbol (), () => inFrame = false);
   installed = true;
}

// The next frame draws no frame after it for what came while it was drawn.
export function holdFollowingFrames ()
{
   if (!installed)
      install ();

   holding = true;
}

// Frames follow events again; called at the end of the held frame.
export function releaseFrames ()
{
   holding = false;
}
