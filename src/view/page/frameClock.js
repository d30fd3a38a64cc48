// The frames the page was given to draw, counted for the program's watchdog: a page that answers
// but draws nothing is as hung as one that does not answer. The frames that came more than a
// second after the one before, in the last minute, tell it how long a frame of this scene may take.
export class FrameClock
{
   count = 0;
   last  = null;
   slow  = [ ]; // [when, milliseconds]

   // A frame given at now (milliseconds).
   tick (now)
   {
      ++ this .count;

      if (this .last !== null && now - this .last > 1000)
         this .slow .push ([now, now - this .last]);

      while (this .slow .length && now - this .slow [0] [0] > 60000)
         this .slow .shift ();

      this .last = now;
   }

   // The longest of the slow frames, 0 for none.
   get slowest ()
   {
      return Math .round (Math .max (0, ... this .slow .map (([, ms]) => ms)));
   }
}
