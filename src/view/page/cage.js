// Runs before X_ITE and before any scene: what the page needs that this QtWebEngine lacks, and
// the ways out of the page that no request interceptor sees, taken away.
"use strict";

// X_ITE 15 loads every EXTERNPROTO and Inline through Promise.withResolvers, which this
// Chromium does not have yet.
if (typeof Promise .withResolvers !== "function")
{
   Object .defineProperty (Promise, "withResolvers", { value ()
   {
      let resolve, reject;

      const promise = new this ((yes, no) => { resolve = yes; reject = no; });

      return { promise, resolve, reject };
   }, writable: true, configurable: true });
}

// WebRTC opens its own connections, past the page's policy; Chromium's flags keep it off the
// network as well.
for (const name of ["RTCPeerConnection", "webkitRTCPeerConnection", "RTCDataChannel",
                    "RTCSessionDescription", "RTCIceCandidate"])
{
   delete window [name];
}

// This QtWebEngine's fetch () takes no scheme but its own; X_ITE loads the scene's files (an
// Inline, an EXTERNPROTO) and its own libraries with it. Those of the page's origin come
// through XMLHttpRequest; anything else goes to fetch () as before, where the policy stops it.
{
   const fetchElsewhere = window .fetch .bind (window);

   Object .defineProperty (window, "fetch", { value (resource, options)
   {
      const url = new URL (resource instanceof Request ? resource .url : String (resource), document .baseURI);

      if (url .protocol !== location .protocol || url .host !== location .host)
         return fetchElsewhere (resource, options);

      return new Promise ((resolve, reject) =>
      {
         const request = new XMLHttpRequest ();
         const signal  = options ?.signal;

         request .open ("GET", url .href);
         request .responseType = "arraybuffer";

         request .onload = () => resolve (new Response (request .response,
         {
            status: request .status || 200,
            headers: { "content-type": request .getResponseHeader ("content-type") ?? "" },
         }));

         request .onerror = () => reject (new TypeError ("Failed to fetch " + url .href));

         signal ?.addEventListener ("abort", () =>
         {
            request .abort ();
            reject (signal .reason ?? new DOMException ("The load was aborted.", "AbortError"));
         });

         request .send ();
      });
   }, writable: true, configurable: true });
}
