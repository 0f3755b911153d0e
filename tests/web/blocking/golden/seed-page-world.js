(function(){
if(document.location.protocol !== 'https:' && document.location.protocol !== 'http:'){return;}
const exceptions = [];
const isExcepted = function(host){
  let name = String(host).toLowerCase();
  if(name.endsWith('.')){ name = name.slice(0, -1); }
  return exceptions.some(function(exception){ return name === exception || name.endsWith('.' + exception); });
};
if(isExcepted(document.location.hostname)){return;}
if(document.location.ancestorOrigins){
  for(const origin of Array.from(document.location.ancestorOrigins)){
    const match = /^https?:\/\/([^/:]+)(?::[0-9]+)?(?:\/|$)/i.exec(origin);
    if(match && isExcepted(match[1])){return;}
  }
}else if(exceptions.length > 0 && window !== window.top){
  try{ if(isExcepted(window.top.location.hostname)){return;} }catch(error){return;}
}
// scriptlet framework, first piece
(function uBOL_scriptletFrameworkBegin(secret) {
})("3f1c2a8e-5b7d-4e09-9a64-0c2f8b1d7e53");

;
// ublock-filters scriptlets
(function uBOL_scriptlets(secret) {
})("3f1c2a8e-5b7d-4e09-9a64-0c2f8b1d7e53");

;
// easyprivacy scriptlets
(function uBOL_scriptlets(secret) {
})("3f1c2a8e-5b7d-4e09-9a64-0c2f8b1d7e53");

;
// scriptlet framework, last piece
(function uBOL_scriptletFrameworkEnd(secret) {
})("3f1c2a8e-5b7d-4e09-9a64-0c2f8b1d7e53");
void 0;

})();